# The window tests run in the locale of nearly every player, which scripts/install-deps generates.
set(PLAYER_LOCALE_ENVIRONMENT "LANG=ja_JP.UTF-8;LC_ALL=ja_JP.UTF-8")

# Every source folder is one target whose sources are the folder's files, so adding a file needs
# no edit of the build. A folder without sources yet produces no target.
function(folder_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# A GoogleTest program from the .cpp files of a tests/ folder, registered test by test with ctest.
# A file named Posix*Test.cpp tests what only Linux and other POSIX systems have (fork, FIFOs,
# permission bits, /proc, /dev/full, a second user); one named Windows*Test.cpp tests its twin in
# Windows' terms (sharing modes, the read-only attribute). Each builds only for its own system.
function(add_folder_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(WIN32)
    list(FILTER _src EXCLUDE REGEX "/Posix[^/]*Test\\.cpp$")
    # Older Linux-only files keep their names; tests/CMakeLists.txt lists them with their reasons.
    foreach(_linux ${LINUX_ONLY_TESTS})
      list(REMOVE_ITEM _src ${CMAKE_SOURCE_DIR}/tests/${_linux})
    endforeach()
  else()
    list(FILTER _src EXCLUDE REGEX "/Windows[^/]*Test\\.cpp$")
  endif()
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE project_warnings GTest::gtest GTest::gmock ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  # The program's name prefixes each test, so `ctest -R <folder>` selects one folder's tests.
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${PLAYER_LOCALE_ENVIRONMENT}"
    DISCOVERY_TIMEOUT 60
    DISCOVERY_MODE PRE_TEST)
endfunction()
