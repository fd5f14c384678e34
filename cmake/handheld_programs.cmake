# The four device programs for the handheld: each is linked into one ARM image (an ELF file with its
# relocations kept), which tarvin-pe turns into the PE file a handheld loads, with the imports of
# our .def files and the resources compiled from the same scripts as the desktop's.
set(TARVIN_WINDRES x86_64-w64-mingw32-windres CACHE FILEPATH "The resource compiler for the .res files")
set(TARVIN_HANDHELD_BIN ${CMAKE_BINARY_DIR}/bin)
# libgcc at the very end of every link: the division and soft-float routines the compiler calls,
# asked for by any of the libraries before it.
set(CMAKE_CXX_STANDARD_LIBRARIES "-lgcc")

set(pe_defs)
foreach(def IN LISTS TARVIN_IMPORT_DEFS)
  list(APPEND pe_defs --def ${def})
endforeach()

# The program's resource scripts compiled into one .res file: windres takes one script, so a
# script of the build's includes them all.
function(tarvin_handheld_resources name)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  set(content "")
  foreach(rc IN LISTS ARGN)
    string(APPEND content "#include \"${rc}\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${script} CONTENT "${content}" @ONLY)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${name}.res)
  set(dirs)
  foreach(rc IN LISTS ARGN)
    get_filename_component(dir ${rc} DIRECTORY)
    list(APPEND dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(include_dirs)
  foreach(dir IN LISTS dirs)
    list(APPEND include_dirs --include-dir ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${TARVIN_WINDRES} -O res --include-dir ${CMAKE_SOURCE_DIR} ${include_dirs} -i ${script} -o ${res}
    DEPENDS ${ARGN}
    VERBATIM
  )
  set(${name}_res ${res} PARENT_SCOPE)
endfunction()

# One device program: its ELF image bin/`name`.elf and the PE file bin/`output` made from it. The ELF
# stays beside the PE file: the checks read its code there, told from data by its mapping symbols.
function(tarvin_handheld_program name output)
  cmake_parse_arguments(PROGRAM "LIBRARY" "" "SOURCES;LINK;RESOURCES;EXPORTS" ${ARGN})
  # The image's target is not named after the program: CMake takes a dependency on a file
  # "Tarvin.exe" for one on a target "Tarvin", and would never make the PE file.
  set(image ${name}_image)
  add_executable(${image} ${PROGRAM_SOURCES})
  set_target_properties(${image} PROPERTIES OUTPUT_NAME ${name} SUFFIX .elf RUNTIME_OUTPUT_DIRECTORY ${TARVIN_HANDHELD_BIN})
  target_link_libraries(${image} PRIVATE ${PROGRAM_LINK})
  set(image_args)
  if(PROGRAM_LIBRARY)
    list(APPEND image_args --dll)
    # A library asks for its own base, clear of the programs' 0x00010000; the loader moves it
    # where it must all the same.
    target_link_options(${image} PRIVATE -Wl,--defsym=__tarvin_image_base=0x10000000)
  endif()
  foreach(export IN LISTS PROGRAM_EXPORTS)
    list(APPEND image_args --export ${export})
    # Nothing inside the library calls its exports; the linker must keep them all the same.
    target_link_options(${image} PRIVATE -Wl,--undefined=${export})
  endforeach()
  if(PROGRAM_RESOURCES)
    tarvin_handheld_resources(${name} ${PROGRAM_RESOURCES})
    list(APPEND image_args --res ${${name}_res})
  endif()
  set(pe ${TARVIN_HANDHELD_BIN}/${output})
  add_custom_command(
    OUTPUT ${pe}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVIN_HANDHELD_BIN}
    COMMAND ${TARVIN_PE} image --elf $<TARGET_FILE:${image}> --out ${pe} ${image_args} ${pe_defs}
    DEPENDS ${image} ${TARVIN_PE} ${TARVIN_IMPORT_DEFS} ${${name}_res}
    VERBATIM
  )
  add_custom_target(${name}_pe ALL DEPENDS ${pe})
endfunction()

set(tarvin_pictures ${CMAKE_SOURCE_DIR}/resources/tarvin.rc)

tarvin_handheld_program(Tarvin Tarvin.exe
  SOURCES ${CMAKE_SOURCE_DIR}/engine/program_main.cpp
  LINK tarvin_engine ${TARVIN_PLATFORM} ${TARVIN_PROGRAM_ENTRY}
  RESOURCES ${tarvin_pictures})

tarvin_handheld_program(TarvinSettings TarvinSettings.exe
  SOURCES ${CMAKE_SOURCE_DIR}/settings/program_main.cpp
  LINK tarvin_settings ${TARVIN_PLATFORM} ${TARVIN_PROGRAM_ENTRY}
  RESOURCES ${CMAKE_SOURCE_DIR}/settings/TarvinSettings.rc ${tarvin_pictures})

tarvin_handheld_program(TarvinScan TarvinScan.exe
  SOURCES ${CMAKE_SOURCE_DIR}/scanviewer/program_main.cpp
  LINK tarvin_scanviewer ${TARVIN_PLATFORM} ${TARVIN_PROGRAM_ENTRY}
  RESOURCES ${CMAKE_SOURCE_DIR}/scanviewer/TarvinScan.rc ${tarvin_pictures})

# The setup hook library: exactly the four entry points the cabinet installer looks up.
tarvin_handheld_program(TarvinSetupDLL TarvinSetupDLL.dll LIBRARY
  SOURCES ${CMAKE_SOURCE_DIR}/setuphook/exports.cpp
  LINK tarvin_setuphook ${TARVIN_PLATFORM} tarvin_win32_library_entry
  EXPORTS Install_Init Install_Exit Uninstall_Init Uninstall_Exit)
