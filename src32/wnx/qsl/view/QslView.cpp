#include "src32/wnx/qsl/view/QslView.h"

#include "src32/wnx/qsl/QslIds.h"
#include "src32/wnx/qsl/view/QslViewFactory.h"
#include "util/files/File.h"

static_assert(sizeof(WINDOWPLACEMENT) == 44, "the saved state is a 44-byte window placement");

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
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    ::GetWindowPlacement(m_window, &placement);
    return file->Write(&placement, sizeof placement) == static_cast<long>(sizeof placement);
}

int CQslView::LoadState(CFile* file, const GUID*, long length, int)
{
    WINDOWPLACEMENT placement = {};
    if (length != static_cast<long>(sizeof placement) ||
        file->Read(&placement, sizeof placement) != static_cast<long>(sizeof placement))
        return 0;
    RestorePlacement(&placement);
    return 1;
}
