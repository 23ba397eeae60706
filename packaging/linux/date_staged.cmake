# SPDX-FileCopyrightText: 2026 Fuwariko developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack once the package's files are staged: with SOURCE_DATE_EPOCH set, every staged file
# takes that time, so that the package does not carry the time of the build.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(
        COMMAND python3 ${CPACK_FUWARIKO_RELEASE_ARCHIVE} --date ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
