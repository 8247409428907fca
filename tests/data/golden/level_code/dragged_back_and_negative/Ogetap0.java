import javax.microedition.lcdui.*;import javax.microedition.lcdui.game.*;import java.io.IOException;public class Ogetap0 {int width,height,bx,by,ogrkol;String adprith,adbond,adohrana;boolean left,right,up,down,dvbond;
int[][]ogr=new int[20][5];void init(){ogrkol=2;
ogr[1][1]=40;ogr[1][2]=30;ogr[1][3]=200;ogr[1][4]=150;ogr[2][1]=-15;ogr[2][2]=-7;ogr[2][3]=30;ogr[2][4]=-2;bx=37;by=240;
}void prov(int bx,int by,int kx,int ky){left=true;right=true;up=true;down=true;dvbond=true;for (int i=1;i<=ogrkol;i++){int obx1=bx-kx-ogr[i][3];int obx2=bx-kx-ogr[i][1];int oby1=by-ky-ogr[i][2];int oby2=by-ky-ogr[i][4];
if ((obx1-3<0)&(obx2+9>0)&(oby1+33>0)&(oby2+33<0)) {left=false;dvbond=false;}if ((obx1<0)&(obx2+3+9>0)&(oby1+33>0)&(oby2+33<0)) {right=false;dvbond=false;}
if ((obx1<0)&(obx2+9>0)&(oby1+33>0)&(oby2+3+33<0)) {down=false;dvbond=false;}if ((obx1<0)&(obx2+9>0)&(oby1-3+33>0)&(oby2+33<0)) {up=false;dvbond=false;}}}}

