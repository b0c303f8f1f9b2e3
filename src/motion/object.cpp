/*
 * Turns a key and the model's cursor or selection into a text object query, leaving the object
 * rules to the textobject functions. Selecting after an operator just returns a span, while the
 * visual form writes the new selection back to the model.
 */
#include "motion/object.h"

#include "core/model_lines.h"
#include "textobject/text_object.h"

namespace vell::motion {

namespace {

std::optional<textobject::Object> objectOf(const core::Params& p) {
  // The range check comes before the cast to char, which could otherwise cut a wide character down
  // to a valid key: 0x177 would become 0x77, 'w'.
  if (p.Object == 0 || p.Object > 0x7f) return std::nullopt;
  return textobject::ObjectForKey(static_cast<char>(p.Object));
}

}  // namespace

std::optional<core::Span> SelectObject(core::Model& m, const core::Params& p) {
  const auto object = objectOf(p);
  if (!object) return std::nullopt;
  const core::ModelLines lines(m);
  return textobject::Select(lines, {m.CursorY(), m.CursorX()}, *object, !p.Inner, p.Count);
}

bool SelectObjectInVisual(core::Model& m, const core::Params& p) {
  const auto object = objectOf(p);
  if (!object) return false;
  const core::ModelLines lines(m);
  // The old selection is captured whole before the model is written.
  const textobject::VisualSelection now{{m.AnchorY(), m.AnchorX()},
                                        {m.CursorY(), m.CursorX()},
                                        m.Mode() == core::VisualLineMode};
  const auto next = textobject::SelectVisual(lines, now, *object, !p.Inner, p.Count);
  if (!next) return false;
  m.SetAnchorY(next->Anchor.Line);
  m.SetAnchorX(next->Anchor.Col);
  m.SetCursorY(next->Cursor.Line);
  m.SetCursorX(next->Cursor.Col);
  // A linewise object (ip, ap) makes a characterwise selection linewise.
  if (next->Linewise && m.Mode() == core::VisualMode) m.SetMode(core::VisualLineMode);
  return true;
}

}  // namespace vell::motion
