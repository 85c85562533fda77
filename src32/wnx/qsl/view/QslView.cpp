/*
 * Answers the view interface with the shared factory and a command id for help, and saves and
 * loads only the placement.
 */
#include "src32/wnx/qsl/view/QslView.h"

#include "src32/wnx/qsl/QslIds.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"

CAppViewFactory* CQslView::GetFactory()
{
    return &GetQslViewFactory();
}

long CQslView::GetHelpId()
{
    return CMD_QSL_VIEW;
}

int CQslView::SaveState(CFile* file)
{
    return SavePlacementState(file);
}

int CQslView::LoadState(CFile* file, const GUID*, long length, int)
{
    return LoadPlacementState(file, length);
}
