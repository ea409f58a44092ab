include(GoogleTest)

set(KIV_TEST_SUPPORT_DIR ${CMAKE_CURRENT_LIST_DIR}/support)
set(KIV_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})

# Mains that start the Qt application object before GoogleTest runs.
add_library(kiv_test_main_core STATIC ${KIV_TEST_SUPPORT_DIR}/test_main.cpp)
target_link_libraries(kiv_test_main_core PUBLIC kiv_options GTest::gtest Qt6::Core Qt6::Test)
target_compile_definitions(kiv_test_main_core PRIVATE KIV_TEST_APP=QCoreApplication)
add_library(kiv_test_main_gui STATIC ${KIV_TEST_SUPPORT_DIR}/test_main.cpp)
target_link_libraries(kiv_test_main_gui PUBLIC kiv_options GTest::gtest Qt6::Widgets Qt6::Test)
target_compile_definitions(kiv_test_main_gui PRIVATE KIV_TEST_APP=QApplication KIV_TEST_GUI=1)

# kiv_add_test(name SOURCES ... LIBS ... [LABELS label] [ENV ...] [TIMEOUT s] [SERIAL])
# A GoogleTest executable registered with CTest as one test per case. SERIAL
# keeps its cases from running beside others (tests that move the window
# focus: any window mapped meanwhile would take it).
function(kiv_add_test name)
  cmake_parse_arguments(T "SERIAL" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${KIV_TESTS_DIR} ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE kiv_options GTest::gtest GTest::gmock Qt6::Test ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    KIV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KIV_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  if(T_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  # Listed when CTest runs, inside the test environment (display, bus, sound).
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
