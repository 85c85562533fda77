// Named mutexes, which the tests take around files that test programs running
// side by side share. A named mutex is shared between processes, so it is a
// lock file of that name in the host's temporary folder, held with flock.
// An owner may take it again; it is released when the owner has released it
// as often as it took it.
#include "CompatInternal.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

class CMutexObject : public compat::CKernelObject
{
public:
    explicit CMutexObject(int descriptor) : m_descriptor(descriptor) {}
    ~CMutexObject() override
    {
        if (m_nHeld > 0)
            flock(m_descriptor, LOCK_UN);
        close(m_descriptor);
    }

    DWORD Wait(DWORD milliseconds) override
    {
        if (m_nHeld > 0 && m_owner == std::this_thread::get_id()) {
            ++m_nHeld;
            return WAIT_OBJECT_0;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            if (flock(m_descriptor, LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return WAIT_FAILED;
            if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline)
                return WAIT_TIMEOUT;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_owner = std::this_thread::get_id();
        m_nHeld = 1;
        return WAIT_OBJECT_0;
    }

    bool Release()
    {
        if (m_nHeld == 0 || m_owner != std::this_thread::get_id())
            return compat::Fail(ERROR_NOT_OWNER);
        if (--m_nHeld == 0)
            flock(m_descriptor, LOCK_UN);
        return true;
    }

private:
    const int m_descriptor;
    std::thread::id m_owner;
    int m_nHeld = 0;
};

} // namespace

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    if (!name || !*name || std::string(name).find('/') != std::string::npos) {
        compat::Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const char* folder = getenv("TMPDIR");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/vlw-mutex-" + name;
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        compat::FailFromErrno();
        return nullptr;
    }
    CMutexObject* mutex = new CMutexObject(descriptor);
    if (initialOwner)
        mutex->Wait(INFINITE);
    return mutex;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    CMutexObject* object = compat::ObjectOf<CMutexObject>(mutex);
    return object && object->Release();
}
