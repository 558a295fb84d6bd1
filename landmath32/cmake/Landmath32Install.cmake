# The library as a distribution's package lays it out for developers:
#   <libdir>/liblandmath32.so.<major>.<minor>  the library, SONAME liblandmath32.so.<major>
#   <libdir>/liblandmath32.so.<major>, .so      the links (the linker takes .so, programs
#                                               load the SONAME)
#   <libdir>/LandmathBn.bin                     the catalogue, which the library opens in
#                                               the folder of its own file
#   <includedir>/landmath32.h                   the public header
#   <libdir>/pkgconfig/landmath32.pc            pkg-config --cflags --libs landmath32
#   <libdir>/cmake/landmath32/                  find_package(landmath32 CONFIG) with the
#                                               imported target landmath32::landmath32
# The build tree keeps the same names in build/lib, so programs built there load the SONAME
# too. The SONAME carries the major version of the library (14 for 14.06).
include(CMakePackageConfigHelpers)

math(EXPR landmath32_version_minor "${PROJECT_VERSION_MINOR} + 0")
set(LANDMATH32_VERSION ${PROJECT_VERSION})
set_target_properties(landmath32 PROPERTIES
  VERSION ${PROJECT_VERSION_MAJOR}.${landmath32_version_minor}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  # The library needs no run path of its own.
  INSTALL_RPATH "")

set(landmath32_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/landmath32)
install(TARGETS landmath32 EXPORT landmath32-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/LandmathBn.bin DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/../include/landmath32.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT landmath32-targets NAMESPACE landmath32:: DESTINATION ${landmath32_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/landmath32-config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/landmath32-config.cmake
  INSTALL_DESTINATION ${landmath32_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/landmath32-config-version.cmake
  VERSION ${LANDMATH32_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/landmath32-config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/landmath32-config-version.cmake
  DESTINATION ${landmath32_cmake_dir})

# The pkg-config file names the prefix given to cmake --install, which may differ from the
# configured one: the folders and the version are filled in now, the prefix while installing.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${dir}}")
    set(landmath32_pc_${dir} "${CMAKE_INSTALL_${dir}}")
  else()
    set(landmath32_pc_${dir} "\${prefix}/${CMAKE_INSTALL_${dir}}")
  endif()
endforeach()
set(landmath32_pc_prefix "@landmath32_pc_prefix@")
configure_file(${CMAKE_CURRENT_LIST_DIR}/landmath32.pc.in ${CMAKE_CURRENT_BINARY_DIR}/landmath32.pc.in @ONLY)
# Each prefix gets its own staging folder, so installs into two prefixes at once cannot hand
# one the other's file.
install(CODE "
  set(landmath32_pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  string(MD5 landmath32_pc_stage \"\${CMAKE_INSTALL_PREFIX}\")
  set(landmath32_pc_stage \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/\${landmath32_pc_stage}\")
  configure_file(\"${CMAKE_CURRENT_BINARY_DIR}/landmath32.pc.in\"
    \"\${landmath32_pc_stage}/landmath32.pc\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\"
    TYPE FILE FILES \"\${landmath32_pc_stage}/landmath32.pc\")")
