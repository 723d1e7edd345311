// Giving freed heap memory back to the system through glibc's malloc_trim.
#include "platform/process_memory.h"

#include <malloc.h>

void ReturnFreedMemory() {
    malloc_trim(0);
}
