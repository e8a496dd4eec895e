# Builds the runtime data tree beside the program: text masters converted from
# UTF-8 to code page 932, other files copied, and every directory start-up checks.
file(GLOB_RECURSE LIB_MASTERS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/lib/*)
set(DATA_TREE_STAMP ${CMAKE_BINARY_DIR}/lib/.stamp)
add_custom_command(
  OUTPUT ${DATA_TREE_STAMP}
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/build_data_tree.sh ${CMAKE_SOURCE_DIR}/lib ${CMAKE_BINARY_DIR}/lib
  DEPENDS ${LIB_MASTERS} ${CMAKE_SOURCE_DIR}/tools/build_data_tree.sh
  COMMENT "Converting the data tree to code page 932"
  VERBATIM)
add_custom_target(data_tree ALL DEPENDS ${DATA_TREE_STAMP})
