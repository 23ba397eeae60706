// The words of the ten places a practice round can earn, as the title of the practice window
// shows them, each with the leading ideographic spaces that set it in its place under the title.
#pragma once

#include <QString>

namespace ranktext {

// The text of place 1 (fastest) to 10; an empty text for any other place (no rank earned, the
// title keeps the practice's name).
QString ForPlace(int place);

}  // namespace ranktext
