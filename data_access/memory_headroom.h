#pragma once

// libmdb takes its memory through glib, which ends the process when an allocation fails. Before
// each call into it we make sure that far more than it will take can still be had, so that a
// machine short of memory gets our error instead of a vanished program.

namespace ename::data_access {

// Throws std::bad_alloc when the process could not take a few megabytes more right now.
void requireMemoryHeadroom();

} // namespace ename::data_access
