# Every target of the project links kiv_options: language level, warnings and
# the Qt safety defines live here and nowhere else.
add_library(kiv_options INTERFACE)
target_compile_features(kiv_options INTERFACE cxx_std_20)
target_compile_definitions(kiv_options INTERFACE
  QT_NO_KEYWORDS
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_CONTEXTLESS_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_STRICT_ITERATORS
  QT_DISABLE_DEPRECATED_UP_TO=0x060400
)
if(KIV_DIAGNOSTIC_LOGS)
  target_compile_definitions(kiv_options INTERFACE KIV_DIAGNOSTIC_LOGS=1)
endif()
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(kiv_options INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    -Wcast-align -Woverloaded-virtual -Wformat=2 -Wimplicit-fallthrough)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(kiv_options INTERFACE -Wshadow=local)
  endif()
elseif(MSVC)
  target_compile_options(kiv_options INTERFACE /W4 /permissive- /Zc:__cplusplus /utf-8)
endif()
