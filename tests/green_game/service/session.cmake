# The game session's tests (included from this folder's CMakeLists.txt).
kiv_add_test(kiv_timer_provider_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/kiv_timer_provider_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_commands_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_replies_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_timers_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_fakes.h
    ${CMAKE_CURRENT_LIST_DIR}/session_rig.h
  LIBS kiv_core kiv_fake_transport kiv_test_main_core
  LABELS unit)

# One whole round over the real WebSocket link against the official Socket.IO
# server (node, tests/peer).
kiv_add_test(session_round_link_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/session_round_link_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session_fakes.h
  LIBS kiv_core kiv_realtime kiv_test_main_core
  LABELS integration
  TIMEOUT 90)
