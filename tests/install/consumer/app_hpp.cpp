// app_hpp - the same client in C++17 with voskar/voskar.hpp.
#include <cstdio>
#include <iostream>

#include <voskar/voskar.hpp>

// Parsing needs the loaded definition, and the records are printed only after it succeeds; an
// Error from either step ends with status 1.
int main(int argc, char **argv)
{
    try {
        voskar::Command app = voskar::Command::load(APP_LIBRARY, "app");
        app.parse(argc, argv);
        // A record without a value prints (none) in its place.
        for (voskar::Record r : app)
            std::cout << r.name() << '=' << r.on() << ':' << r.value().value_or("(none)") << '\n';
    } catch (const voskar::Error &e) {
        std::cout << e.what() << " (" << e.code() << ")\n";
        return 1;
    }
    return 0;
}
