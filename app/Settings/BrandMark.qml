import QtQuick
import Pelkovox.Look

// The program's mark, its 64 by 80 picture scaled uniformly into the box, centred: the filled
// leaves and the stroked stem.
Canvas {
    property real stemOpacity: 1

    onPaint: {
        const context = getContext("2d");
        context.reset();
        const scale = Math.min(width / 64, height / 80);
        context.translate((width - 64 * scale) / 2, (height - 80 * scale) / 2);
        context.scale(scale, scale);
        context.fillStyle = Look.brushes.LevelFillBrush;
        context.path = Look.geometries.MarkGeometry;
        context.fill();
        context.beginPath();
        context.globalAlpha = stemOpacity;
        context.strokeStyle = Look.brushes.LevelFillBrush;
        context.lineWidth = 2.1;
        context.lineCap = "round";
        context.path = Look.geometries.StemGeometry;
        context.stroke();
    }
}
