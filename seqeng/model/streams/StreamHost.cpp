/*
 * Holds a copy of the installed service table and chooses on each call between it and the song
 * model's own.
 */
#include "seqeng/model/streams/StreamHost.h"

namespace
{
StreamHostServices g_installed = {};
bool g_bInstalled = false;
}

void SetStreamHostServices(const StreamHostServices* pServices)
{
    g_bInstalled = pServices != nullptr;
    g_installed = pServices ? *pServices : StreamHostServices{};
}

const StreamHostServices& GetStreamHostServices()
{
    return g_bInstalled ? g_installed : SongStreamHostServices();
}
