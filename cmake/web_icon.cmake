# The maskable icon (cmake -DSOURCE=orrery.svg -DOUT=FILE -P): the app's icon drawn smaller on a
# square of the background colour, so that the circle a launcher keeps (80% of the side) holds
# the whole sun and orbit.
file(READ "${SOURCE}" svg)
string(REGEX REPLACE "<\\?xml[^>]*>" "" svg "${svg}")
string(REGEX REPLACE "<svg[^>]*>" "" svg "${svg}")
string(REPLACE "</svg>" "" svg "${svg}")
file(WRITE "${OUT}" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"-20 -20 168 168\">
<rect x=\"-20\" y=\"-20\" width=\"168\" height=\"168\" fill=\"#070B1A\"/>
${svg}
</svg>
")
