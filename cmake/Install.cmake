include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/quorl)

install(TARGETS quorl EXPORT quorlTargets INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/quorl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.hpp")
install(EXPORT quorlTargets NAMESPACE quorl:: DESTINATION ${package_folder})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/quorlConfig.cmake.in quorlConfig.cmake
    INSTALL_DESTINATION ${package_folder})
write_basic_package_version_file(quorlConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorlConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/quorlConfigVersion.cmake
    DESTINATION ${package_folder})
