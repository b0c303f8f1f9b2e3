# The parser runtime and the grammars, compiled from the C sources that
# scripts/deps.sh installs into node_modules/ (npm ci from package-lock.json):
# nothing is fetched here. Their highlight queries are built into the
# program as text, so the binary needs no files beside it.

set(vell_npm ${CMAKE_SOURCE_DIR}/node_modules)
set(vell_runtime ${vell_npm}/tree-sitter/vendor/tree-sitter/lib)
if(NOT EXISTS ${vell_runtime}/src/lib.c)
  message(FATAL_ERROR "The syntax grammars are not installed in ${vell_npm}: run scripts/deps.sh (make does)")
endif()

# name, folder of the grammar (holding src/ and queries/), highlight
# query files in the order they are joined (a grammar built on another
# takes that one's queries first).
set(vell_md ${vell_npm}/@tree-sitter-grammars/tree-sitter-markdown)
set(vell_cpp_c ${vell_npm}/tree-sitter-cpp/node_modules/tree-sitter-c)
if(NOT EXISTS ${vell_cpp_c})
  set(vell_cpp_c ${vell_npm}/tree-sitter-c)
endif()
set(vell_grammar_list
  "c|${vell_npm}/tree-sitter-c|${vell_npm}/tree-sitter-c/queries/highlights.scm"
  "cpp|${vell_npm}/tree-sitter-cpp|${vell_cpp_c}/queries/highlights.scm,${vell_npm}/tree-sitter-cpp/queries/highlights.scm"
  "python|${vell_npm}/tree-sitter-python|${vell_npm}/tree-sitter-python/queries/highlights.scm"
  "javascript|${vell_npm}/tree-sitter-javascript|${vell_npm}/tree-sitter-javascript/queries/highlights.scm,${vell_npm}/tree-sitter-javascript/queries/highlights-jsx.scm,${vell_npm}/tree-sitter-javascript/queries/highlights-params.scm"
  "json|${vell_npm}/tree-sitter-json|${vell_npm}/tree-sitter-json/queries/highlights.scm"
  "rust|${vell_npm}/tree-sitter-rust|${vell_npm}/tree-sitter-rust/queries/highlights.scm"
  "go|${vell_npm}/tree-sitter-go|${vell_npm}/tree-sitter-go/queries/highlights.scm"
  "bash|${vell_npm}/tree-sitter-bash|${vell_npm}/tree-sitter-bash/queries/highlights.scm"
  "markdown|${vell_md}/tree-sitter-markdown|${vell_md}/tree-sitter-markdown/queries/highlights.scm"
  "markdown_inline|${vell_md}/tree-sitter-markdown-inline|${vell_md}/tree-sitter-markdown-inline/queries/highlights.scm"
)

set(vell_grammar_srcs ${vell_runtime}/src/lib.c)
set(vell_query_decls "")
set(vell_query_rows "")
foreach(entry ${vell_grammar_list})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 lang)
  list(GET parts 1 dir)
  list(GET parts 2 queries)
  string(REPLACE "," ";" queries "${queries}")
  list(APPEND vell_grammar_srcs ${dir}/src/parser.c)
  if(EXISTS ${dir}/src/scanner.c)
    list(APPEND vell_grammar_srcs ${dir}/src/scanner.c)
  endif()
  set(text "")
  foreach(q ${queries})
    file(READ ${q} part)
    string(APPEND text "${part}\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${q})
  endforeach()
  string(APPEND vell_query_decls "extern \"C\" const TSLanguage* tree_sitter_${lang}(void);\n")
  string(APPEND vell_query_rows "    {\"${lang}\", tree_sitter_${lang}, R\"vellquery(${text})vellquery\"},\n")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/package-lock.json)

add_library(vell_grammars STATIC ${vell_grammar_srcs})
set_target_properties(vell_grammars PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
# Not vell's code: built as its authors build it, without vell's warnings.
target_compile_options(vell_grammars PRIVATE -w)
if(VELL_FUZZ)
  # Nor is it what the fuzzers explore: its coverage left out, the parser
  # runs several times faster under them and its branches do not swamp
  # the editor's among the features a fuzzer keeps inputs for (the
  # sanitizers, where on, still watch it).
  target_compile_options(vell_grammars PRIVATE -fno-sanitize=fuzzer-no-link)
endif()
target_compile_definitions(vell_grammars PRIVATE _POSIX_C_SOURCE=200112L _DEFAULT_SOURCE)
target_include_directories(vell_grammars PRIVATE ${vell_runtime}/src)
target_include_directories(vell_grammars SYSTEM PUBLIC ${vell_runtime}/include)

set(vell_generated ${CMAKE_BINARY_DIR}/generated)
file(WRITE ${vell_generated}/grammar_table.cpp.new
"// Made by cmake/grammars.cmake from the installed grammars; not edited.
#include \"syntax/grammar_table.h\"

${vell_query_decls}
namespace vell::syntax {

std::span<const GrammarSource> GrammarSources() {
  static const GrammarSource rows[] = {
${vell_query_rows}  };
  return rows;
}

}  // namespace vell::syntax
")
# Written only when it changed, so a configure rebuilds nothing else.
configure_file(${vell_generated}/grammar_table.cpp.new ${vell_generated}/grammar_table.cpp COPYONLY)
