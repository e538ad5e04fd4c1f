# Writes the characters that a font subset keeps to OUTPUT: every printable
# ASCII character, then the whole of each file in TEXTS (fonttools keeps each
# character once, however often it comes).
#   cmake -DOUTPUT=<file> -DTEXTS=<file>|<file>... -P FontSubsetCharacters.cmake

set(characters)
foreach(code RANGE 32 126)
    string(ASCII ${code} character)
    string(APPEND characters "${character}")
endforeach()
file(WRITE "${OUTPUT}" "${characters}\n")
string(REPLACE "|" ";" TEXTS "${TEXTS}")
foreach(text IN LISTS TEXTS)
    file(READ "${text}" content)
    file(APPEND "${OUTPUT}" "${content}")
endforeach()
