# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

# A folder of the program as a static library of its own, its headers included from app/
# ("look/fonts.h"). The voice's host build (voice/host) makes app/texts with it too.
function(fuwariko_app_library name)
    qt_add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
endfunction()
