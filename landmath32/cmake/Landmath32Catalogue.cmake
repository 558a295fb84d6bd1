# landmath32_compile_catalogue(<target> TABLES <folders or files...> OUTPUT <path>)
#
# Compiles catalogue source tables (*.tbl; a folder gives all of its *.tbl files) into a
# LandmathBn.bin at <path> with the catalogue compiler lmcatc. <target> is built by
# default; make the consumers depend on it with add_dependencies().
function(landmath32_compile_catalogue target)
  cmake_parse_arguments(LC "" "OUTPUT" "TABLES" ${ARGN})
  if(NOT LC_OUTPUT OR NOT LC_TABLES)
    message(FATAL_ERROR "landmath32_compile_catalogue(${target}): TABLES and OUTPUT are required")
  endif()
  set(files)
  foreach(table IN LISTS LC_TABLES)
    if(NOT IS_ABSOLUTE "${table}")
      set(table "${CMAKE_CURRENT_SOURCE_DIR}/${table}")
    endif()
    if(IS_DIRECTORY "${table}")
      file(GLOB found CONFIGURE_DEPENDS "${table}/*.tbl")
      list(SORT found)
      list(APPEND files ${found})
    else()
      list(APPEND files "${table}")
    endif()
  endforeach()
  get_filename_component(outdir "${LC_OUTPUT}" DIRECTORY)
  add_custom_command(OUTPUT "${LC_OUTPUT}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${outdir}"
    COMMAND lmcatc -o "${LC_OUTPUT}" ${files}
    DEPENDS lmcatc ${files}
    COMMENT "Compiling catalogue ${LC_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${LC_OUTPUT}")
endfunction()
