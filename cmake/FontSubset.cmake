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

# The two faces the builds that ship fonts carry, subset to the game's
# characters, with their licences: Noto Sans CJK JP for the gothic (the
# collection's first face; its licence, the OFL, lets a subset keep the name,
# where IPA P Gothic's asks a changed face to be renamed) and Motoya L Maruberi
# (Apache 2.0) for the rounded one, both as Debian ships them.
#
#   kadrelo_shipped_fonts(OUTPUT_DIR <dir> [TEXTS <file>...]
#                         FONTS <variable> LICENCES <variable>)
#
# Makes <dir>/fonts/ and <dir>/licences/ (NotoSansCJK-LICENSE.txt,
# MotoyaLMaruberi-LICENSE.txt); FONTS is set to the two fonts, gothic first,
# LICENCES to the two licences.
set(KADRELO_NOTO_CJK /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
set(KADRELO_MOTOYA_MARU /usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf)

function(kadrelo_shipped_fonts)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT_DIR;FONTS;LICENCES" "TEXTS")
    if(NOT arg_OUTPUT_DIR OR NOT arg_FONTS OR NOT arg_LICENCES)
        message(FATAL_ERROR "kadrelo_shipped_fonts: OUTPUT_DIR, FONTS and LICENCES are needed")
    endif()
    foreach(file ${KADRELO_NOTO_CJK} ${KADRELO_MOTOYA_MARU})
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "${file} is missing: install fonts-noto-cjk and fonts-motoya-l-maruberi")
        endif()
    endforeach()
    kadrelo_subset_fonts(OUTPUT_DIR ${arg_OUTPUT_DIR}/fonts
        FONTS "${KADRELO_NOTO_CJK}#0" ${KADRELO_MOTOYA_MARU}
        TEXTS ${arg_TEXTS} OUTPUTS fonts)

    set(licences_dir ${arg_OUTPUT_DIR}/licences)
    set(noto ${licences_dir}/NotoSansCJK-LICENSE.txt)
    set(motoya ${licences_dir}/MotoyaLMaruberi-LICENSE.txt)
    # The OFL's text with Noto's copyright, the Apache licence with Motoya's.
    add_custom_command(OUTPUT ${noto} ${motoya}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${licences_dir}
        COMMAND ${CMAKE_COMMAND} -E cat /usr/share/doc/fonts-noto-cjk/copyright
            /usr/share/common-licenses/OFL-1.1 > ${noto}
        COMMAND ${CMAKE_COMMAND} -E cat /usr/share/doc/fonts-motoya-l-maruberi/copyright
            /usr/share/common-licenses/Apache-2.0 > ${motoya}
        DEPENDS /usr/share/doc/fonts-noto-cjk/copyright
            /usr/share/doc/fonts-motoya-l-maruberi/copyright
        COMMENT "Putting the fonts' licences beside them")
    set(${arg_FONTS} ${fonts} PARENT_SCOPE)
    set(${arg_LICENCES} ${noto} ${motoya} PARENT_SCOPE)
endfunction()
