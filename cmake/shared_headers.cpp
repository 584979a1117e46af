// The source of the targets that make the scripts' build's precompiled headers (cmake/Tarvelon.cmake).
