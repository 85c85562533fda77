// Watches the temporary wave file that a wave editor works on: when the
// file changed since it was last seen, the user is asked whether to read
// it back into its clip (an undoable change). The watcher follows its
// event through insertions, removals and exchanges in its stream; an event
// removed (alone or inside a block) or a stream destroyed counts as gone,
// so a reload never lands in another event.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "seqeng/model/streams/StreamAdviseSinks.h"
#include "src32/wnx/shell/tools/ToolWatchers.h"

class CStream;

class CWaveWatcher : public CWatcher, public IStreamAdviseSink, public IStreamEventsAdviseSink
{
public:
    // Subscribes to the stream and notes the file's last-write time.
    CWaveWatcher(const std::string& path, CStream* stream, int index);
    // Ends both subscriptions, deletes the file and closes the process.
    ~CWaveWatcher() override;

    // Takes the started program's process handle.
    void SetProcess(HANDLE process) { m_process = process; }
    HANDLE GetProcess() const { return m_process; }
    int GetIndex() const { return m_index; }
    CStream* GetStream() const { return m_stream; }
    const std::string& GetPath() const { return m_path; }

    bool Poll() override;

    void OnStreamDestroy(CStream* stream) override;
    void OnInsertAt(CStream* stream, int index, int count) override;
    void OnRemoveAt(CStream* stream, int index, int count) override;
    void OnEventsSwapped(CStream* stream, int a, int b) override;

private:
    CWaveWatcher(const CWaveWatcher&) = delete;
    CWaveWatcher& operator=(const CWaveWatcher&) = delete;

    bool lastWriteTime(FILETIME* time) const;
    // Asks (unless an answer for all was given): true to reload.
    bool askReload() const;
    void reload();

    std::string m_path;
    CStream* m_stream;
    int m_index;
    HANDLE m_process = nullptr;
    FILETIME m_seen{};
};
