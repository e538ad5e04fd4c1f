# Lays out the page in SITE_DIR once the program is linked: the program and
# Qt's loader from APP_DIR, the fonts and their licences, the icons, the page,
# its manifest and its service worker (which keeps every other file), and a
# gzip and a brotli copy of each file that compresses, for a web server that
# serves them as they are asked for. site-files.txt lists what is served.
#   cmake -DAPP_DIR=... -DSITE_DIR=... -DTEMPLATE_DIR=... -DICONS_DIR=...
#         -DFONTS=<file>=<family>|... -DLICENCES=<file>|... -DGZIP=... -DBROTLI=...
#         -DKADRELO_WINDOW_TITLE=... -DKADRELO_DESCRIPTION=... -DKADRELO_PRODUCT_NAME=...
#         -P site.cmake

string(REPLACE "|" ";" FONTS "${FONTS}")
string(REPLACE "|" ";" LICENCES "${LICENCES}")

file(MAKE_DIRECTORY "${SITE_DIR}/fonts" "${SITE_DIR}/icons")
set(served)
foreach(name kadrelo.js kadrelo.wasm qtloader.js)
    file(COPY_FILE "${APP_DIR}/${name}" "${SITE_DIR}/${name}" ONLY_IF_DIFFERENT)
    list(APPEND served "${name}")
endforeach()
file(GLOB icons RELATIVE "${ICONS_DIR}" "${ICONS_DIR}/*.png")
foreach(icon IN LISTS icons)
    file(COPY_FILE "${ICONS_DIR}/${icon}" "${SITE_DIR}/icons/${icon}" ONLY_IF_DIFFERENT)
    list(APPEND served "icons/${icon}")
endforeach()
set(fonts_json)
foreach(font IN LISTS FONTS)
    string(REGEX REPLACE "=.*" "" file "${font}")
    string(REGEX REPLACE "^[^=]*=" "" family "${font}")
    cmake_path(GET file FILENAME name)
    file(COPY_FILE "${file}" "${SITE_DIR}/fonts/${name}" ONLY_IF_DIFFERENT)
    list(APPEND served "fonts/${name}")
    list(APPEND fonts_json "{ \"file\": \"fonts/${name}\", \"family\": \"${family}\" }")
endforeach()
list(JOIN fonts_json ", " KADRELO_WEB_FONTS_JSON)
set(KADRELO_WEB_FONTS_JSON "[${KADRELO_WEB_FONTS_JSON}]")
# The page and its title bars in the first family: the gothic one.
list(GET FONTS 0 first)
string(REGEX REPLACE "^[^=]*=" "" KADRELO_WEB_GOTHIC "${first}")
foreach(licence IN LISTS LICENCES)
    cmake_path(GET licence FILENAME name)
    file(COPY_FILE "${licence}" "${SITE_DIR}/fonts/${name}" ONLY_IF_DIFFERENT)
    list(APPEND served "fonts/${name}")
endforeach()

file(SIZE "${SITE_DIR}/kadrelo.wasm" KADRELO_WASM_BYTES)
configure_file("${TEMPLATE_DIR}/index.html.in" "${SITE_DIR}/index.html" @ONLY)
configure_file("${TEMPLATE_DIR}/manifest.webmanifest.in" "${SITE_DIR}/manifest.webmanifest" @ONLY)
list(APPEND served index.html manifest.webmanifest)

# The service worker's cache is named after everything it keeps, so that any
# change to any file makes visitors fetch the new build.
set(contents)
foreach(file IN LISTS served)
    file(SHA256 "${SITE_DIR}/${file}" hash)
    string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 KADRELO_SITE_HASH "${contents}")
string(SUBSTRING "${KADRELO_SITE_HASH}" 0 16 KADRELO_SITE_HASH)
set(kept "./" ${served})
list(REMOVE_ITEM kept index.html)
set(quoted)
foreach(file IN LISTS kept)
    list(APPEND quoted "\"${file}\"")
endforeach()
list(JOIN quoted ", " KADRELO_SITE_FILES_JSON)
set(KADRELO_SITE_FILES_JSON "[${KADRELO_SITE_FILES_JSON}]")
configure_file("${TEMPLATE_DIR}/sw.js.in" "${SITE_DIR}/sw.js" @ONLY)
list(APPEND served sw.js)

# Precompressed copies of all but the images, which are compressed already.
foreach(file IN LISTS served)
    if(file MATCHES "\\.png$")
        continue()
    endif()
    set(path "${SITE_DIR}/${file}")
    if(NOT "${path}.gz" IS_NEWER_THAN "${path}" AND EXISTS "${path}.br" AND NOT "${path}.br" IS_NEWER_THAN "${path}")
        continue()
    endif()
    execute_process(COMMAND "${GZIP}" -9 -n -k -f "${path}" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${BROTLI}" -q 11 -k -f "${path}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
list(JOIN served "\n" listing)
file(WRITE "${SITE_DIR}/site-files.txt" "${listing}\n")
