#!/bin/sh
# Makes the splash video: the studio title rising out of the dark over a low drone.
# Output is committed; the build never runs this.
set -e
OUT="$(dirname "$0")/../content/videos/splash.mp4"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf
[ -f "$FONT" ] || FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
ffmpeg -y -loglevel error \
  -f lavfi -i "color=c=0x050304:s=854x480:d=3.5:r=30" \
  -f lavfi -i "sine=f=55:d=3.5,volume=0.5" \
  -f lavfi -i "anoisesrc=d=3.5:c=brown:a=0.08" \
  -filter_complex "[0:v]noise=alls=12:allf=t,drawtext=fontfile=$FONT:text='MAULGRIM':fontcolor=0x8a1010:fontsize=86:x=(w-text_w)/2:y=(h-text_h)/2:alpha='if(lt(t,0.6),0,if(lt(t,2.0),(t-0.6)/1.4,if(lt(t,2.8),1,max(0,(3.5-t)/0.7))))',vignette=PI/4[v];[1:a][2:a]amix=inputs=2,afade=t=in:d=0.8,afade=t=out:st=2.6:d=0.9[a]" \
  -map "[v]" -map "[a]" -c:v libx264 -pix_fmt yuv420p -crf 30 -preset veryslow -c:a aac -b:a 64k -movflags +faststart "$OUT"
echo "wrote $OUT"
