// Made by cmake/levels.cmake from docs/levels.json: edit that file.
constexpr LEVELTYPE LEVELS[] = {
    {1, 1147},
    {2, 1207},
    {3, 1449},
    {4, 1625},
    {5, 1752},
    {6, 1775},
    {7, 1826},
};
