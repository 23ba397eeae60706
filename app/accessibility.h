// How the program's own widgets present themselves to screen readers and other assistive tools
// (over AT-SPI on Linux):
//   - a PanelButton is a push button named by its caption, with a press action that clicks it;
//   - a PictureControl is a graphic named by its accessible name.
#pragma once

namespace accessibility {

// Registers the interfaces above; call once after the application object exists.
void Install();

}  // namespace accessibility
