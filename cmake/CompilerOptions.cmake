set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
                    -Wimplicit-fallthrough -Wmissing-declarations)

# Designated initialisers leave members at their defaults on purpose.
add_compile_options(-Wno-missing-field-initializers)

# g++ 12 reports overlaps and overflows that cannot happen, inside std::string and fmt.
add_compile_options("$<$<CXX_COMPILER_ID:GNU>:-Wno-restrict;-Wno-stringop-overflow>")

# A fused multiply-add rounds once where the source rounds twice, and pixels must come out the same
# on every machine.
add_compile_options(-ffp-contract=off)

# Neither changes a result; they let roundings and calls within a file be inlined.
add_compile_options(-fno-math-errno -fno-semantic-interposition)

if(SKALORA_SANITIZERS)
    add_compile_options(-fsanitize=${SKALORA_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${SKALORA_SANITIZERS})
    # The instrumentation misleads this analysis; the release build keeps it.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()

# clang objects to a deprecated call inside g++ 12's std::stable_sort.
add_compile_options($<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-declarations>)
