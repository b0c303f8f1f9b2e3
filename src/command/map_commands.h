// :map, :nmap, :vmap, :imap, :cmap, their "nore" forms and :unmap with
// its mode forms. The keys and what they stand for are written in the
// key notation (tui/notation.h); <leader> is the mapleader option.
//   :nmap KEYS REST    KEYS stand for REST (the rest of the line)
//   :nmap KEYS         list the mappings that begin with KEYS
//   :nmap              list the mode's mappings
#pragma once

#include <string_view>

#include "core/model.h"
#include "search/range.h"

namespace vell::command {

core::MaybeError cmdMap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdNmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdVmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdImap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdCmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdNoremap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdNnoremap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdVnoremap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdInoremap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdCnoremap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdUnmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdNunmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdVunmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdIunmap(core::Model& m, const search::LineRange& r, std::string_view text);
core::MaybeError cmdCunmap(core::Model& m, const search::LineRange& r, std::string_view text);

}  // namespace vell::command
