# cmake --install BUILD --prefix P: the host program and library, the sibling libraries, the
# module with its resources, their headers, and the package OxaCore for find_package, whose
# targets are OxaCore::morvik (the program), OxaCore::Host, OxaCore::Rm, OxaCore::Base and
# OxaCore::Module.
include(CMakePackageConfigHelpers)

set_target_properties(morvik_host PROPERTIES EXPORT_NAME Host)
set_target_properties(OxaRm PROPERTIES EXPORT_NAME Rm)
set_target_properties(OxaBase PROPERTIES EXPORT_NAME Base)
set_target_properties(OxaCore PROPERTIES EXPORT_NAME Module)

install(TARGETS morvik morvik_host OxaRm OxaBase OxaCore EXPORT OxaCoreTargets
  RUNTIME DESTINATION bin
  LIBRARY DESTINATION lib)

# Headers keep their folders: each library's include root is its own folder under include (the
# base library's area folders with it, each an include directory of its installed target).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/host/include/ DESTINATION include/morvik FILES_MATCHING PATTERN "*.h")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/base/include/ DESTINATION include/OxaBase FILES_MATCHING PATTERN "*.h")
foreach(root Src Pym)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/${root}/ DESTINATION include/OxaCore
    FILES_MATCHING PATTERN "*.h" PATTERN "Res" EXCLUDE)
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/Src/Res/ DESTINATION share/OxaCore FILES_MATCHING PATTERN "*.xaml")

install(EXPORT OxaCoreTargets NAMESPACE OxaCore:: DESTINATION lib/cmake/OxaCore)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OxaCoreConfig.cmake.in
  ${CMAKE_BINARY_DIR}/OxaCoreConfig.cmake INSTALL_DESTINATION lib/cmake/OxaCore)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OxaCoreConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OxaCoreConfig.cmake ${CMAKE_BINARY_DIR}/OxaCoreConfigVersion.cmake
  DESTINATION lib/cmake/OxaCore)
