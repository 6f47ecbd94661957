#pragma once

// Whether the file that is to replace an output may go without a name until it is whole, where
// the platform can make such a file, or must have its name from the start.

namespace base {

enum class TemporaryKind { UnnamedWherePossible, Named };

} // namespace base
