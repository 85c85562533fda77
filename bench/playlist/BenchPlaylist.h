// The playlist program's state as the benchmarks drive it, without a main
// window: the current song, and a list that holds one entry and the end
// line, the entry selected.
#pragma once

#include <string>

#include "playlist/app/media/MediaFile.h"
#include "playlist/app/model/Playlist.h"
#include "playlist/app/program/SrkGlobals.h"
#include "seqeng/model/song/Seq.h"
#include "seqeng/realtime/transport/Transport.h"

class BenchPlaylist
{
public:
    explicit BenchPlaylist(const std::string& entry) : m_playlist(nullptr)
    {
        g_srk.instance = GetModuleHandleA(nullptr);
        g_srk.song = CSeq::Create();
        CTransport::SetPlaySeq(g_srk.song);
        m_list = CreateWindowA("LISTBOX", "Playlist", LBS_HASSTRINGS, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr,
                               nullptr);
        m_playlist.m_hList = m_list;
        g_srk.playlist = &m_playlist;
        g_srk.list = m_list;
        SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("----- End -----"));
        SendMessageA(m_list, LB_SETCURSEL, 0, 0);
    }
    ~BenchPlaylist()
    {
        g_srk.playlist = nullptr;
        delete g_srk.songPlayer;
        g_srk.songPlayer = g_srk.medium = nullptr;
        DestroyWindow(m_list);
        g_srk.list = nullptr;
        CTransport::SetPlaySeq(nullptr);
        CSeq::Destroy(g_srk.song);
        g_srk.song = nullptr;
    }
    BenchPlaylist(const BenchPlaylist&) = delete;
    BenchPlaylist& operator=(const BenchPlaylist&) = delete;

    CPlaylist& Playlist() { return m_playlist; }

private:
    HWND m_list = nullptr;
    CPlaylist m_playlist;
};
