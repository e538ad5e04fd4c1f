# Fonts cut down to the characters the game shows, for builds that ship their
# Japanese faces (the web page; a Windows installer may too). fonttools'
# pyftsubset does the cutting; its code-page bits are kept, as the toolkit
# takes a face for Japanese only where they say so. A face keeps its name and
# every layout table, so it stands in as the whole font would.
#
#   kadrelo_subset_fonts(OUTPUT_DIR <dir>
#                        FONTS <font>...
#                        [TEXTS <file>...]
#                        [OUTPUTS <variable>])
#
# FONTS: .ttf or .otf files, or one face of a collection as <file.ttc>#<index>.
# Each becomes <dir>/<name>.ttf or .otf (TrueType or PostScript outlines as
# the face has them), <name> being the file's without its extension, with
# -<index> after it for a face of a collection.
# The characters: every printable ASCII one, and every other one that the
# game's sources (core/, ui/ and app/) hold, in their strings and elsewhere,
# and any of the TEXTS files (a page's own words, say).
# OUTPUTS: set to the list of the fonts made, for a target to depend on.
# The fonts are made again whenever a source, a text or a font changes.

# The host's Python, looked for outside a cross build's sysroot.
find_program(KADRELO_PYTHON python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)
execute_process(COMMAND "${KADRELO_PYTHON}" -c "import fontTools.subset"
    RESULT_VARIABLE fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(fonttools_missing)
    message(FATAL_ERROR "Subsetting fonts needs fonttools: install python3-fonttools")
endif()

set(kadrelo_font_subset_dir "${CMAKE_CURRENT_LIST_DIR}")

function(kadrelo_subset_fonts)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT_DIR;OUTPUTS" "FONTS;TEXTS")
    if(NOT arg_OUTPUT_DIR OR NOT arg_FONTS)
        message(FATAL_ERROR "kadrelo_subset_fonts: OUTPUT_DIR and FONTS are needed")
    endif()
    file(GLOB game_sources CONFIGURE_DEPENDS
        "${PROJECT_SOURCE_DIR}/core/*.cpp" "${PROJECT_SOURCE_DIR}/core/*.h"
        "${PROJECT_SOURCE_DIR}/ui/*.cpp" "${PROJECT_SOURCE_DIR}/ui/*.h"
        "${PROJECT_SOURCE_DIR}/app/*.cpp")
    set(texts ${game_sources} ${arg_TEXTS})
    # A list does not survive a custom command's arguments; "|" does.
    list(JOIN texts "|" text_arguments)

    # The characters, gathered once for every font of this call.
    string(SHA1 call_id "${arg_OUTPUT_DIR};${arg_FONTS}")
    string(SUBSTRING "${call_id}" 0 10 call_id)
    set(characters "${CMAKE_CURRENT_BINARY_DIR}/font-subset-${call_id}.txt")
    add_custom_command(OUTPUT "${characters}"
        COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${characters}" "-DTEXTS=${text_arguments}"
            -P "${kadrelo_font_subset_dir}/FontSubsetCharacters.cmake"
        DEPENDS ${texts} "${kadrelo_font_subset_dir}/FontSubsetCharacters.cmake"
        COMMENT "Gathering the characters the fonts must keep"
        VERBATIM)

    set(outputs)
    foreach(font IN LISTS arg_FONTS)
        set(number "")
        if(font MATCHES "^(.*)#([0-9]+)$")
            set(font "${CMAKE_MATCH_1}")
            set(number "${CMAKE_MATCH_2}")
        endif()
        if(NOT EXISTS "${font}")
            message(FATAL_ERROR "kadrelo_subset_fonts: no font ${font}")
        endif()
        cmake_path(GET font STEM name)
        cmake_path(GET font EXTENSION LAST_ONLY extension)
        string(TOLOWER "${extension}" extension)
        set(options)
        if(NOT "${number}" STREQUAL "")
            string(APPEND name "-${number}")
            list(APPEND options "--font-number=${number}")
        endif()
        # A collection's faces are told apart by their outlines when made.
        if(extension STREQUAL ".ttc")
            execute_process(
                COMMAND "${KADRELO_PYTHON}" -c "import sys; from fontTools.ttLib import TTFont; print('otf' if 'CFF ' in TTFont(sys.argv[1], fontNumber=int(sys.argv[2] or 0)) else 'ttf')" "${font}" "${number}"
                OUTPUT_VARIABLE extension OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            set(extension ".${extension}")
        endif()
        set(output "${arg_OUTPUT_DIR}/${name}${extension}")
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_OUTPUT_DIR}"
            COMMAND "${KADRELO_PYTHON}" -m fontTools.subset "${font}" ${options}
                "--text-file=${characters}" "--output-file=${output}"
                --layout-features=* --name-IDs=* --name-languages=* --notdef-outline
                --no-prune-codepage-ranges --no-prune-unicode-ranges --no-hinting
            DEPENDS "${font}" "${characters}"
            COMMENT "Keeping the game's characters of ${name}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    if(arg_OUTPUTS)
        set(${arg_OUTPUTS} ${outputs} PARENT_SCOPE)
    endif()
endfunction()
