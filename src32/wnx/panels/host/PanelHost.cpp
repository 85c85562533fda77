/*
 * Keeps the one process-wide PanelHost, built empty on first use and replaced by copy.
 */
#include "src32/wnx/panels/host/PanelHost.h"

namespace {

PanelHost& TheHost()
{
    static PanelHost host;
    return host;
}

} // namespace

PanelHost& GetPanelHost()
{
    return TheHost();
}

PanelHost SetPanelHost(const PanelHost& host)
{
    PanelHost old = TheHost();
    TheHost() = host;
    return old;
}
