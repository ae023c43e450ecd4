// Keeps the library non-empty until the subsystem has sources of its own.
