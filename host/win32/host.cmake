# The Windows host's libraries and program, shared by the mingw-w64 cross-build of this folder and by
# the Windows build of the whole program. Expects KWX_WURZEL (the repository) and the name of the
# library that holds the portable host core.

# Warnings are errors only for the compilers this code is built with here; with MSVC they are shown.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(KWX_WIN32_WARNUNGEN -Wall -Wextra -Werror)
elseif(MSVC)
  set(KWX_WIN32_WARNUNGEN /W4)
endif()

function(kwx_windows_host kern)
  set(quelle "${KWX_WURZEL}/host/win32")
  file(READ "${KWX_WURZEL}/core/programm_version.h" kopf)
  if(NOT kopf MATCHES "programmVersion = \"([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([0-9]+)\"")
    message(FATAL_ERROR "Keine Versionsangabe in core/programm_version.h")
  endif()
  # The version block uses the program's one version text.
  set(KWX_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${CMAKE_MATCH_4}")
  set(KWX_VERSION_KOMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},${CMAKE_MATCH_4}")
  set(KWX_WIN32_QUELLE "${quelle}")
  configure_file("${quelle}/ressourcen.rc.in" "${CMAKE_CURRENT_BINARY_DIR}/ressourcen.rc" @ONLY)

  add_library(kwx_host_win32 STATIC ${quelle}/win32_fenster.cpp ${quelle}/app_fenster.cpp ${quelle}/engine.cpp
              ${quelle}/start.cpp)
  target_link_libraries(kwx_host_win32 PUBLIC ${kern} dwmapi ole32 shell32)
  target_compile_definitions(kwx_host_win32 PUBLIC UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0A00 WINVER=0x0A00)
  target_compile_options(kwx_host_win32 PRIVATE ${KWX_WIN32_WARNUNGEN})

  add_executable(kwx_zentavo WIN32 ${quelle}/haupt.cpp "${CMAKE_CURRENT_BINARY_DIR}/ressourcen.rc")
  target_link_libraries(kwx_zentavo PRIVATE kwx_host_win32)
  target_compile_options(kwx_zentavo PRIVATE ${KWX_WIN32_WARNUNGEN})
  if(MINGW)
    # mingw needs to be told that the entry is wWinMain; MSVC finds it itself.
    target_link_options(kwx_zentavo PRIVATE -municode)
  elseif(MSVC)
    # The resource script embeds the program's own manifest; the linker's would be a second one.
    target_link_options(kwx_zentavo PRIVATE /MANIFEST:NO)
  endif()
endfunction()
