// Fuzz target of the panel expression language: each input is compiled as
// an expression and as an assignment in a panel, evaluated, described and
// parsed as a system-exclusive byte template; a compiled expression that
// is then deleted must leave no alias behind.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "src32/wnx/panels/actions/Action.h"
#include "src32/wnx/panels/expr/Expression.h"
#include "src32/wnx/panels/expr/PanelExpressionError.h"
#include "src32/wnx/panels/model/PanelModel.h"
#include "src32/wnx/panels/model/Variable.h"
#include "seqeng/model/events/Event.h"
#include "src32/wnx/panels/widgets/Cluster.h"

namespace {

void Check(bool ok)
{
  if (!ok)
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string text(reinterpret_cast<const char*>(data), size);
  const char* source = text.c_str(); // ends at the first zero byte, as a text does
  CPanelModel panel;
  const size_t aliasesBefore = panel.GetVariables().size();

  ClearExpressionError();
  CExpression* expression = nullptr;
  if (CompileExpression(&panel, source, &expression)) {
    Check(expression != nullptr);
    char description[4096];
    expression->Describe(description, sizeof description);
    for (CVariable* alias : panel.GetVariables())
      alias->SetValue(static_cast<int>(std::hash<std::string>()(alias->GetName())), 0, nullptr, 0);
    expression->GetValue();
    delete expression;
    Check(panel.GetVariables().size() == aliasesBefore);
  } else {
    int start = 0, end = 0;
    Check(GetExpressionError(&start, &end) != 0);
    Check(start <= static_cast<int>(text.size()) && end <= static_cast<int>(text.size()) && start <= end);
  }

  ClearExpressionError();
  CFormula* formula = nullptr;
  if (CompileAssignment(&panel, source, &formula)) {
    Check(formula != nullptr && formula->GetTarget() != nullptr);
    char description[4096];
    formula->Describe(description, sizeof description);
    formula->GetValue();
    delete formula;
    Check(panel.GetVariables().size() == aliasesBefore);
  }

  // As a byte template and as the fields of a note action.
  CWidget* widget = panel.GetRootCluster();
  CAction action(&panel, widget);
  action.Compile(ActionSysx, nullptr, source, nullptr, 0, 0);
  int continuation = 0;
  int events = 0;
  do {
    CEvent event;
    if (!action.FillEvent(event, &continuation))
      break;
    Check(event.GetSysxDataLength() <= kPanelSysxMax);
  } while (continuation > 0 && ++events < 300);
  action.Compile(ActionNote, source, source, source, 0, 0);
  CEvent note;
  action.FillEvent(note, &continuation);
  action.Compile(ActionNone, nullptr, nullptr, nullptr, 0, 0);

  char line[kPanelMciLineMax + 1];
  FormatPanelLine(source, -12345, line, sizeof line);
  return 0;
}
