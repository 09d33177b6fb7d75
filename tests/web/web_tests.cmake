# The headless backend's first screens, which the browser tests
# (scripts/test-web.sh) compare the page's canvas with. Built on request only.
if(NC_RUNS_ITS_PROGRAMS AND NOT WIN32)
  add_executable(web_first_screens EXCLUDE_FROM_ALL tests/web/first_screens.cpp
                 tests/support/reference_screen.cpp tests/support/game_fixture.cpp)
  # The reference's header of the X tests' screenshots includes Xlib's.
  target_include_directories(web_first_screens PRIVATE src tests ${X11_INCLUDE_DIR})
  target_link_libraries(web_first_screens PRIVATE ${GAME_OBJECTS} nc_platform_headless
                        GTest::gtest)
endif()
