# Turns the sample word lists in resources/word/<folder>/<bank>.csv into the bundled banks
# (share/lintora/word/<folder>/<bank>.wrd), with the importer itself, and adds the empty folder
# for the learner's own banks.  The programs never write there: a learner's first start copies
# them into the learner's own word folder, so rebuilding them cannot touch a learner's marks.
set(LINTORA_WORD_DIR ${CMAKE_BINARY_DIR}/${LINTORA_DATA_DIR}/word)
file(GLOB_RECURSE LINTORA_SAMPLE_LISTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/resources/word/*.csv)
set(LINTORA_SAMPLE_BANKS "")
foreach(list ${LINTORA_SAMPLE_LISTS})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/resources/word ${list})
  string(REGEX REPLACE "\\.csv$" ".wrd" rel_bank ${rel})
  set(bank ${LINTORA_WORD_DIR}/${rel_bank})
  get_filename_component(bank_dir ${bank} DIRECTORY)
  add_custom_command(
    OUTPUT ${bank}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bank_dir}
    COMMAND lintora-cli import ${list} ${bank} --replace
    DEPENDS ${list} lintora-cli
    COMMENT "Building sample bank ${rel_bank}"
    VERBATIM)
  list(APPEND LINTORA_SAMPLE_BANKS ${bank})
endforeach()
add_custom_target(sample_banks ALL
  DEPENDS ${LINTORA_SAMPLE_BANKS}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${LINTORA_WORD_DIR}/新增词库")
