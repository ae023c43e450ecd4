# Where things go when installed (FHS and XDG layout under the prefix) and the rules that put them
# there. Included before the subfolders (the folders below are compiled into common/) and finished by
# zorv_install_rules() after them, so that every program of tools/ and every plug-in of plugins/ is
# found by walking those folders' targets: a new tool or plug-in needs no edit here.
include(GNUInstallDirs)

# Relative to the prefix. Plug-ins are private to the engine, so they live in lib/zorvel on every
# distribution rather than in a multiarch library folder.
set(ZORV_INSTALL_PLUGIN_DIR lib/zorvel/plugins)
set(ZORV_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATAROOTDIR}/zorvel)
# In the build tree: plug-ins are built into one folder, data files are made into another.
set(ZORV_BUILD_PLUGIN_DIR ${PROJECT_BINARY_DIR}/plugins)
set(ZORV_BUILD_DATA_DIR ${PROJECT_BINARY_DIR}/data)

set(ZORV_DEFAULT_SOUNDFONT /usr/share/sounds/sf2/default-GM.sf2 CACHE STRING
    "The General MIDI SoundFont used when neither ZORV_SOUNDFONT nor the user's settings name one")

# Every target of type TYPES (EXECUTABLE, MODULE_LIBRARY, ...) defined in folder DIR or below.
function(zorv_targets_below dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type IN_LIST ARGN)
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    zorv_targets_below(${sub} below ${ARGN})
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(zorv_install_rules)
  # Programs: the engine, both players and every tool.
  zorv_targets_below(${PROJECT_SOURCE_DIR}/tools tools EXECUTABLE)
  install(TARGETS zorvel player320 player640 ${tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # Plug-ins: every shared object built under plugins/. The folder is made even while there are none,
  # so the installed engine always has the folder it looks in.
  zorv_targets_below(${PROJECT_SOURCE_DIR}/plugins plugins MODULE_LIBRARY SHARED_LIBRARY)
  install(DIRECTORY DESTINATION ${ZORV_INSTALL_PLUGIN_DIR})
  if(plugins)
    install(TARGETS ${plugins} LIBRARY DESTINATION ${ZORV_INSTALL_PLUGIN_DIR})
  endif()

  # Data: the default settings, the desktop entry, the icon at every size of the hicolor theme.
  install(FILES ${ZORV_BUILD_DATA_DIR}/zorvel.conf DESTINATION ${ZORV_INSTALL_DATA_DIR})
  # The desktop entry names the installed engine by its full path, so a menu finds it even when the
  # prefix's bin folder (~/.local/bin) is not on the desktop session's PATH. Written at install time:
  # the prefix may be chosen then.
  install(CODE "
    set(zorvel \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zorvel\")
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/applications\")
    file(READ \"${PROJECT_SOURCE_DIR}/data/zorvel.desktop.in\" entry)
    string(REPLACE \"@ZORVEL@\" \"\${zorvel}\" entry \"\${entry}\")
    file(MAKE_DIRECTORY \"\${dir}\")
    file(WRITE \"\${dir}/zorvel.desktop\" \"\${entry}\")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${dir}/zorvel.desktop\")
    message(STATUS \"Installing: \${dir}/zorvel.desktop\")")
  install(DIRECTORY ${ZORV_BUILD_DATA_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)

  # Manual pages: every page of docs/man, by its section; a page that only names another (".so")
  # is installed as a link to it, as distributions expect.
  file(GLOB pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/*.[1-8])
  foreach(page ${pages})
    get_filename_component(name ${page} NAME)
    string(REGEX REPLACE ".*\\.([1-8])$" "\\1" section ${name})
    file(STRINGS ${page} first LIMIT_COUNT 1)
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
    if(first MATCHES "^\\.so man[1-8]/(.+)$")
      set(target ${CMAKE_MATCH_1})
      install(CODE "
        set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man${section}\")
        file(MAKE_DIRECTORY \"\${dir}\")
        file(CREATE_LINK ${target} \"\${dir}/${name}\" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${dir}/${name}\")
        message(STATUS \"Installing: \${dir}/${name} -> ${target}\")")
    else()
      install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endif()
  endforeach()
endfunction()
