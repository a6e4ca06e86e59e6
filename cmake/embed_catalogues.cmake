# Writes a C++ source holding the compiled catalogues as bytes, so that every build of the game
# (Linux, the single Windows .exe, the browser's .wasm) carries its languages inside it.
#   cmake -DOUTPUT=catalogues.cpp -DLANGUAGES="de;fr;nl" -DFOLDER=po -P embed_catalogues.cmake
string(REPLACE "," ";" LANGUAGES "${LANGUAGES}")
set(source "// Made at build time from the compiled catalogues in ${FOLDER}.\n")
string(APPEND source "#include \"game/texts/embedded_catalogues.h\"\n\nnamespace pylons::texts {\nnamespace {\n\n")
set(table "")
foreach(language ${LANGUAGES})
  file(READ ${FOLDER}/${language}.mo bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND source "constexpr std::uint8_t k_${language}[] = {${bytes}};\n")
  string(APPEND table "    {\"${language}\", k_${language}},\n")
endforeach()
string(APPEND source "\nconstexpr EmbeddedCatalogue kAll[] = {\n${table}};\n\n} // namespace\n\n")
string(APPEND source "std::span<const EmbeddedCatalogue> EmbeddedCatalogues() {\n    return kAll;\n}\n\n")
string(APPEND source "} // namespace pylons::texts\n")
file(WRITE ${OUTPUT}.new "${source}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
