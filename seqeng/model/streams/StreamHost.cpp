#include "seqeng/model/streams/StreamHost.h"

namespace
{
StreamHostServices g_services = {};
}

void SetStreamHostServices(const StreamHostServices* pServices)
{
    g_services = pServices ? *pServices : StreamHostServices{};
}

const StreamHostServices& GetStreamHostServices()
{
    return g_services;
}
