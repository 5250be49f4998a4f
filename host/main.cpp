#include "app/einstieg.h"

int main(int argc, char** argv)
{
    return kwx::starteAnwendung(argc, argv);
}
