import QtQuick

// The sprout: a stem that grows with the user's progress and two leaves at its start, drawn 64
// units wide and scaled to the mark's height.
Image {
    id: mark
    // The stem's path and the drawing's height, from the growth; the leaves' path.
    property string stem: ""
    property real drawingHeight: 64
    property string leaves: ""

    readonly property string brand: Kit.svgColor(Kit.brand)

    fillMode: Image.PreserveAspectFit
    sourceSize.height: Math.ceil(height * 2)
    width: height * 64 / drawingHeight
    source: stem === "" ? "" : "data:image/svg+xml;utf8,"
        + encodeURIComponent("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 64 " + drawingHeight + "'>"
            + "<path d='" + stem + "' fill='none' stroke='" + brand + "' stroke-width='2.1' stroke-linecap='round' stroke-opacity='0.63'/>"
            + "<path d='" + leaves + "' fill='" + brand + "'/></svg>")
}
