// The private heap of one script run: every string, variable, scope and
// evaluation frame of the run lives on it, and it goes whole when the run
// ends, so the interpreter never has to free a temporary itself.
#pragma once

#include <cstddef>

namespace qsl {

class CQslHeap
{
public:
    CQslHeap() = default;
    ~CQslHeap();

    // A zero-filled block; null when there is no room.
    void* Alloc(size_t size);
    // Frees a block of this heap; null is ignored.
    void Free(void* block);
    // A copy of the text; null when there is no room.
    char* Duplicate(const char* text);
    // The number of live blocks.
    size_t BlockCount() const { return m_count; }

private:
    CQslHeap(const CQslHeap&) = delete;
    CQslHeap& operator=(const CQslHeap&) = delete;

    struct Block
    {
        Block* previous;
        Block* next;
        size_t size;
        alignas(std::max_align_t) unsigned char data[1];
    };
    static Block* HeaderOf(void* block);

    Block* m_first = nullptr;
    size_t m_count = 0;
};

// The heap of the running script; null between runs. Asked for at every
// call a script evaluates, so inline.
extern CQslHeap* g_qslScriptHeap;
inline CQslHeap* QslScriptHeap() { return g_qslScriptHeap; }
void SetQslScriptHeap(CQslHeap* heap);

// On the running script's heap; error 7 "Out of memory" when there is no
// room (or no run).
void* QslAlloc(size_t size);
char* QslDuplicate(const char* text);
char* QslDuplicate(const char* text, size_t length);
void QslFree(void* block);

} // namespace qsl
