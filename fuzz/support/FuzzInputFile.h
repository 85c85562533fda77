// A fuzz input as a file that a reader opens by name: one memory file for the
// whole run, refilled with each input. Its name is a host path, which the
// compatibility layer's file calls take as they are.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

class CFuzzInputFile
{
public:
    explicit CFuzzInputFile(const char* name) : m_fd(memfd_create(name, 0))
    {
        if (m_fd < 0)
            std::abort();
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~CFuzzInputFile() { close(m_fd); }
    CFuzzInputFile(const CFuzzInputFile&) = delete;
    CFuzzInputFile& operator=(const CFuzzInputFile&) = delete;

    // The file holds exactly these bytes afterwards.
    void Store(const uint8_t* data, size_t size)
    {
        if (ftruncate(m_fd, 0) != 0 || (size && pwrite(m_fd, data, size, 0) != static_cast<ssize_t>(size)))
            std::abort();
    }

    const std::string& Path() const { return m_path; }

private:
    int m_fd;
    std::string m_path;
};
