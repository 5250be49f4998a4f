# The Windows package, laid out as the host expects it (`cmake --install`):
#   kwx_zentavo.exe, qt.conf
#   data\app.so             the application library (a DLL under the name the host loads)
#   data\assets\            translations, help, templates, fonts
#   data\*.dll, data\<plugin folders>\   Qt and the other libraries, from windeployqt and vcpkg
install(TARGETS kwx_zentavo RUNTIME DESTINATION .)
install(FILES "$<TARGET_FILE:app>" DESTINATION data RENAME app.so)
install(DIRECTORY "${KWX_ASSETS_ZIEL}/" DESTINATION data/assets)
# The DLLs of the libraries the application links (Qt, libzip, qpdf, pugixml and theirs).
install(FILES "$<TARGET_RUNTIME_DLLS:app>" DESTINATION data)
# The compiler's runtime beside the program; the application library finds it there too.
set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION .)
include(InstallRequiredSystemLibraries)
# Qt finds its plugins and translations through qt.conf beside the program, not beside the library.
file(WRITE "${CMAKE_BINARY_DIR}/qt.conf" "[Paths]\nPrefix = data\nPlugins = .\nTranslations = translations\n")
install(FILES "${CMAKE_BINARY_DIR}/qt.conf" DESTINATION .)

if(TARGET Qt6::windeployqt)
  set(KWX_WINDEPLOYQT "$<TARGET_FILE:Qt6::windeployqt>")
else()
  find_program(KWX_WINDEPLOYQT windeployqt HINTS "${QT6_INSTALL_PREFIX}/tools/Qt6/bin" "${QT6_INSTALL_PREFIX}/bin"
               REQUIRED)
endif()
# The plugins (platform, styles, image formats, print support) and Qt's own translations into data\.
install(CODE "
  execute_process(COMMAND \"${KWX_WINDEPLOYQT}\" --no-compiler-runtime --dir \"\${CMAKE_INSTALL_PREFIX}/data\"
                          \"$<TARGET_FILE:app>\"
                  COMMAND_ERROR_IS_FATAL ANY)")
