# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's own Japanese Gothic: the glyphs of its texts cut from FUWARIKO_FONT_FILE at build
# time (font/make_subset.py), renamed, with a notice of where it comes from and under which
# licence. The Windows package carries it in place of the whole font, and a build that embeds it
# (FUWARIKO_EMBED_FONT, as the web's does) loads it from its resources.

# Debian's interpreter first: fontTools is Debian's python3-fonttools, whatever python3 comes first
# on PATH.
find_program(FUWARIKO_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)

# fuwariko_add_font_subset(<target> OUTPUT <font file> FROM <font file> FAMILY <name>
#                          TEXTS <C++ source>...)
# Adds <target>, which makes OUTPUT from the font FROM: the glyphs of printable ASCII and of every
# character in the string literals of the TEXTS, every name of the font made FAMILY. It runs again
# when FROM, a TEXT or the script changes.
function(fuwariko_add_font_subset target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT;FROM;FAMILY" "TEXTS")
    set(script ${PROJECT_SOURCE_DIR}/font/make_subset.py)
    add_custom_command(OUTPUT ${arg_OUTPUT}
        COMMAND ${FUWARIKO_PYTHON} ${script} ${arg_FROM} ${arg_OUTPUT} ${arg_FAMILY} ${arg_TEXTS}
        DEPENDS ${script} ${arg_FROM} ${arg_TEXTS}
        COMMENT "Cutting ${arg_FAMILY} from ${arg_FROM}"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${arg_OUTPUT})
endfunction()

# The program's own font, in the build tree's fonts/ folder (where the Windows program in the
# build tree looks for it, as the installed one does beside itself), made from the texts of the
# program's sources, and its notice beside it. The family is the one app/look/fonts.h substitutes for
# the design font.
set(FUWARIKO_OWN_FONT_FAMILY "Fuwariko Gothic")
set(FUWARIKO_OWN_FONT ${CMAKE_BINARY_DIR}/fonts/fuwariko-gothic.ttf)
set(FUWARIKO_OWN_FONT_NOTICE ${CMAKE_BINARY_DIR}/fonts/fuwariko-gothic.txt)
file(GLOB_RECURSE FUWARIKO_TEXT_SOURCES CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h
    ${PROJECT_SOURCE_DIR}/drill/*.cpp ${PROJECT_SOURCE_DIR}/drill/*.h)
fuwariko_add_font_subset(fuwariko_font OUTPUT ${FUWARIKO_OWN_FONT} FROM ${FUWARIKO_FONT_FILE}
    FAMILY ${FUWARIKO_OWN_FONT_FAMILY} TEXTS ${FUWARIKO_TEXT_SOURCES})
configure_file(${PROJECT_SOURCE_DIR}/font/notice.txt.in ${FUWARIKO_OWN_FONT_NOTICE} @ONLY)
# The web page's notice of the same font, which it carries inside its program file.
set(FUWARIKO_OWN_FONT_WEB_NOTICE ${CMAKE_BINARY_DIR}/fonts/fuwariko-gothic-web.txt)
configure_file(${PROJECT_SOURCE_DIR}/font/notice-web.txt.in ${FUWARIKO_OWN_FONT_WEB_NOTICE} @ONLY)
# The licence that goes with it, under which the font it is cut from comes (Debian's copyright file
# of IPAPGothic holds it in Japanese and English); the notice calls it IPA-font.txt.
set(FUWARIKO_FONT_LICENCE /usr/share/doc/fonts-ipafont-gothic/copyright
    CACHE FILEPATH "The licence of the font that the program's own is cut from")

# The resource folder that the program loads its own fonts from (app/look/fonts.h), apart from ":/fonts",
# where Qt keeps the fonts it may embed itself.
set(FUWARIKO_EMBEDDED_FONT_PREFIX /fuwariko/fonts)

# The font that fuwariko_embed_own_font embeds: the program's own, unless one is named in its place
# (the whole IPAPGothic, for one, as the own font's notice tells).
set(FUWARIKO_EMBEDDED_FONT_FILE ${FUWARIKO_OWN_FONT} CACHE FILEPATH
    "The font that FUWARIKO_EMBED_FONT builds into the program")

# fuwariko_embed_own_font(<target>)
# Embeds FUWARIKO_EMBEDDED_FONT_FILE in <target> as a resource under FUWARIKO_EMBEDDED_FONT_PREFIX,
# by its file name, where the program's start finds and loads it.
function(fuwariko_embed_own_font target)
    get_filename_component(folder ${FUWARIKO_EMBEDDED_FONT_FILE} DIRECTORY)
    qt_add_resources(${target} own_font
        PREFIX ${FUWARIKO_EMBEDDED_FONT_PREFIX}
        BASE ${folder}
        FILES ${FUWARIKO_EMBEDDED_FONT_FILE}
        OUTPUT_TARGETS resource_targets)
    # The font is made in another folder's rules: whatever compiles the resource waits for it.
    foreach(dependent IN ITEMS ${target} ${resource_targets})
        add_dependencies(${dependent} fuwariko_font)
    endforeach()
endfunction()
